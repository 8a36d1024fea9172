// Executing the file walk of FOREACHFILE and NEXTFILE.
#include "lang/exec_routines.h"

namespace elq::lang {

// The links are read before the walk reaches the host.
int32_t ExecForEachFile(RunContext& ctx, const Instruction& ins, int32_t next) {
    const int32_t afterWalk = ins.Link;
    if (ctx.host.SelectedFolders().empty()) return next;
    return StartFileWalk(ctx) ? next : afterWalk;
}

int32_t ExecNextFile(RunContext& ctx, const Instruction& ins, int32_t next) {
    const int32_t bodyStart = ins.Link + 1;
    return AdvanceFile(ctx) ? bodyStart : next;
}

}  // namespace elq::lang
