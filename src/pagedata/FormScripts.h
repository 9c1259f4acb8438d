#pragma once
#include <string>

#include "pagedata/FormDecision.h"

namespace velvane {

// The scripts that read and fill the form elements of a page's top document. They run in the
// program's own script world: they see the document, never the page's script objects. Elements
// inside frames are neither read nor filled.
class FormScripts {
  public:
    // Answers the snapshot that FormDecision::parseSnapshot reads.
    static const std::string& snapshot();
    // Applies the actions to the elements the snapshot listed (an element whose tag or name
    // changed meanwhile is left alone), raises the input and change events pages listen for,
    // then submits the form when asked. Answers the number of elements set.
    static std::string apply(const FormFillPlan& plan);
};

}  // namespace velvane
