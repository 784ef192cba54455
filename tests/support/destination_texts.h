// What the installer tells the person about a destination when Install is pressed: the question
// about a folder others may change, and the refusal of one that cannot be checked.
#pragma once

#include <string>

namespace testing_support {

// `folder`: the folder as the question names it (the path given, with its backslash, or the
// real folder and the line that tells what leads there).
inline std::string DestinationQuestion(const std::string &folder) {
  return "Users other than administrators can change this folder:\n\n" + folder +
         "\n\nThey could replace the programs installed there, and the uninstaller would then run their program "
         "with administrator rights.\n\nA folder under Program Files is safe from that. Install into this folder "
         "anyway?";
}

inline std::string UncheckableDestination(const std::string &folder) {
  return "Setup cannot find out who may change this folder:\n\n" + folder + "\n\nChoose another folder.";
}

}  // namespace testing_support
