// A configuration set of a workflow as a file of its own, to take it to another machine: a
// first line naming the format, the set's name, then one line per parameter that belongs to
// sets (code, selector, key, value, value2 and the text with tabs and line ends escaped).
// Reading takes only the parameters the kind has, clamped to their ranges; anything else in
// the file is passed over.
#pragma once

#include <string>
#include <vector>

#include "VDString.h"
#include "platform/PlatformAtomicFile.h"
#include "workflowengine/WorkflowConfigSets.h"
#include "workflowengine/WorkflowKind.h"

// Most bytes a configuration file may have.
constexpr size_t kMaxWorkflowConfigFileBytes = 64 * 1024;

// Writes the set parameters of states, whole or not at all, and only over what the user agreed to
// at path (a free name, or that file); false with the reason in the user's words when it cannot
// (a file that was at path then stays as it was), and askAgain set when another wrote there
// after the user's answer.
bool WriteWorkflowConfigFile(const std::string& path, const PlatformAgreedFile& agreed, const VDString& name,
                             const std::vector<const WorkflowParam*>& params,
                             const std::vector<WorkflowParamState>& states, std::string& reason,
                             bool& askAgain);

// Reads a file written by WriteWorkflowConfigFile into states (which start as the values the
// file does not name); false with the reason when the file is no such file.
bool ReadWorkflowConfigFile(const std::string& path, const std::vector<const WorkflowParam*>& params,
                            VDString& name, std::vector<WorkflowParamState>& states, std::string& reason);
