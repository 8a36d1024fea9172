// Executing the comparison of IF and DOWHILE, and the file walk of FOREACHFILE and NEXTFILE.
#include "lang/interpreter/exec_routines.h"

namespace elq::lang {

bool CompareOperands(const VariableTable& vars, const Instruction& ins) {
    const Variable& a = vars[OperandValueSlot(vars, ins, 1)];
    const Variable& b = vars[OperandValueSlot(vars, ins, 2)];
    int order = 0;
    if (a.Type == VarType::kString) {
        const int text = a.StringValue.compare(b.StringValue);
        order = (text > 0) - (text < 0);
    } else {
        order = (a.NumberValue > b.NumberValue) - (a.NumberValue < b.NumberValue);
    }
    return CompareHolds(ins.Compare, order);
}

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
