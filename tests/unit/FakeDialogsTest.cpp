/*
 * Checks the fake dialog service that tests use in place of real dialogs. Answers are queued
 * separately for each kind of dialog, and each question asked is recorded with its caption, style
 * or initial colour. A question with no queued answer, or with a queued answer naming other text,
 * is reported as a nonfatal gtest failure. An unscripted message box still gets the cautious
 * answer for its style. A callback set with setWhileOpen runs while a dialog is open, and the fake
 * reports a modal dialog for that time only.
 */
#include "fake/FakeDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace velvane {
namespace {

TEST(FakeDialogsTest, AnswersComeFromEachKindsOwnQueueAndQuestionsAreRecorded) {
    FakeDialogs d;
    // The second argument is text the asked message must contain; exit is part of the first
    // question, so it passes.
    d.answerMessageBox(MessageBox::IdYes, "exit");
    d.answerMessageBox(MessageBox::IdNo);
    d.answerPassword(std::string("secret"));
    d.answerColor(0x0000FF);

    // The password is asked first though message boxes were queued first, since each kind has its
    // own queue.
    EXPECT_EQ(d.password("Password", "Enter the password"), "secret");
    EXPECT_EQ(d.messageBox("Do you really want to exit?", "VelvaneBrowser",
                           MessageBox::YesNo | MessageBox::IconQuestion),
              MessageBox::IdYes);
    EXPECT_EQ(d.messageBox("Some pages are downloading", "VelvaneBrowser", MessageBox::YesNo),
              MessageBox::IdNo);
    EXPECT_EQ(d.chooseColor(0xFFFFFF), 0x0000FF);

    // Four questions in asking order: the password, two message boxes, then the colour, so index 3
    // holds the colour dialog's initial value.
    ASSERT_EQ(d.questions().size(), 4u);
    EXPECT_EQ(d.questions()[1].caption, "VelvaneBrowser");
    EXPECT_EQ(d.questions()[1].style, MessageBox::YesNo | MessageBox::IconQuestion);
    EXPECT_EQ(d.questions()[3].initialColor, 0xFFFFFF);
    EXPECT_EQ(d.messages(), (std::vector<std::string>{"Do you really want to exit?",
                                                      "Some pages are downloading"}));
    EXPECT_EQ(d.pendingAnswers(), 0u);
    EXPECT_EQ(d.unexpectedCount(), 0u);
}

struct UnexpectedCase {
    int style;
    int cautiousAnswer;
};

TEST(FakeDialogsTest, AnUnscriptedQuestionFailsTheTestAndGetsTheCautiousAnswer) {
    // Each style's cautious answer: Ok gives IdOk, OkCancel and YesNoCancel give IdCancel, and
    // YesNo gives IdNo.
    const UnexpectedCase cases[] = {
        {MessageBox::Ok, MessageBox::IdOk},
        {MessageBox::OkCancel, MessageBox::IdCancel},
        {MessageBox::YesNo | MessageBox::IconWarning, MessageBox::IdNo},
        {MessageBox::YesNoCancel, MessageBox::IdCancel},
    };
    for (const auto& c : cases) {
        FakeDialogs d;
        int answer = -1;
        // The assignment runs inside the failure check, so the fallback answer can still be
        // compared afterwards.
        EXPECT_NONFATAL_FAILURE(answer = d.messageBox("Delete all?", "Clean", c.style),
                                "Unexpected message box (no scripted answer): \"Delete all?\"");
        EXPECT_EQ(answer, c.cautiousAnswer) << "style " << c.style;
        ASSERT_EQ(d.questions().size(), 1u);
        EXPECT_TRUE(d.questions()[0].unexpected);
    }

    FakeDialogs d;
    d.answerMessageBox(MessageBox::IdOk);  // a message-box answer does not answer other kinds
    std::optional<std::string> text = "x";
    EXPECT_NONFATAL_FAILURE(text = d.input("Group", "Name of the group", "New"),
                            "Unexpected input dialog");
    EXPECT_FALSE(text.has_value());
    // The unused message-box answer stays queued.
    EXPECT_EQ(d.pendingAnswers(), 1u);
}

TEST(FakeDialogsTest, AnAnswerForAnotherQuestionFailsTheTest) {
    FakeDialogs d;
    d.answerMessageBox(MessageBox::IdYes, "Do you want to set hot key null ?");
    EXPECT_NONFATAL_FAILURE(d.messageBox("Do you really want to exit?", "", MessageBox::YesNo),
                            "where the script expected \"Do you want to set hot key null ?\"");
}

TEST(FakeDialogsTest, ModalStateHoldsWhileADialogIsOpen) {
    FakeDialogs d;
    d.answerOpenFiles({"/tmp/a.htm", "/tmp/b.htm"});
    bool openMeanwhile = false;
    // The callback runs while openFiles is in progress, so it sees the modal flag set and the one
    // filter passed in.
    d.setWhileOpen([&](const DialogQuestion& q) {
        openMeanwhile = d.modalDialogOpen();
        EXPECT_EQ(q.filters.size(), 1u);
    });
    const auto files = d.openFiles("Open", {{"Web pages", {"*.htm", "*.html"}}}, "/tmp/", true);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(openMeanwhile);
    EXPECT_FALSE(d.modalDialogOpen());
}

}  // namespace
}  // namespace velvane
