#pragma once
#include <string>
#include <vector>

#include "windows/GroupMember.h"

namespace velvane {

// One group file: the members in section "Group" as numbered keys name<n>, url<n>, state<n>
// (written only as "0", for a member that does not open with the group) and download<n>
// (written only when not -1). An empty value counts as missing. Each reader stops where its
// own rule says; files written here always carry name and url together, so for them the rules
// agree. Every write replaces the file at once, so a crash leaves the old or the new group.
class GroupFile {
  public:
    static constexpr const char* kSection = "Group";
    static constexpr const char* kExtension = ".cgp";
    // Values are read up to this many bytes.
    static constexpr std::size_t kMaxValue = 2047;

    explicit GroupFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // The Set Groups list: up to the first member without a name (a missing url stays empty).
    std::vector<GroupMember> listMembers() const;
    // The Groups menu: up to the first member without a name or a url.
    std::vector<GroupMember> menuMembers() const;
    // Opening the group: the members that open, in order. A member with state 0 is skipped
    // without looking at its other keys; the list ends at the first opening member without a
    // url. Names are not read.
    std::vector<GroupMember> openingMembers() const;

    // Adds the member after the last one that has both a name and a url, unless a member of
    // that range has the same name, url and flags (exact comparisons). False when it was not
    // added, or when the file could not be written.
    enum class AddResult { Added, AlreadyThere, WriteFailed };
    AddResult add(const GroupMember& member) const;
    // Appends the members after the last one that has a name, with no duplicate check; the file
    // is created when missing. State is not written: appended members open with the group.
    bool append(const std::vector<GroupMember>& members) const;
    // Replaces every member by the list.
    bool rewrite(const std::vector<GroupMember>& members) const;
    // Creates an empty group file unless one is there; true when a file is there afterwards.
    bool create() const;

    // The stored flags: unsigned decimal, so "4294967295" reads as -1.
    static int flagsValue(const std::string& text);

  private:
    std::string path_;
};

}  // namespace velvane
