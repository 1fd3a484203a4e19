#pragma once
// `brelvane render IN... -o OUTDIR`: every input rendered into OUTDIR under its own base name, up
// to --jobs at once, each through a plug-in instance of its own, so every file comes out exactly as
// its one-file render would. A file that fails is reported and the others go on.
#include <ostream>
#include <string>

#include "tools/brelvane/BrelvaneCommand.h"
#include "tools/brelvane/CommandLine.h"

namespace brel::cmd {

// OUTDIR/NAME.EXT for an input NAME.X: EXT is `extension`, or X when that is empty.
std::string BatchOutputPath(const std::string& input, const std::string& outputDir,
                            const std::string& extension);

// Prints a line for each file as it is done and a closing one; returns kExitOk when every file was
// rendered, kExitSomeFailed when any was not, kExitError when the command line names no batch that
// can be made at all (no such folder, two inputs for one output) and kExitInterrupted.
int RunBatch(const CommandLine& commandLine, const CommandEnv& env, std::ostream& out, std::ostream& err);

}  // namespace brel::cmd
