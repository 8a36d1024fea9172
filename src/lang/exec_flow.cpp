// Executing the comparison of IF and DOWHILE, and the file walk of FOREACHFILE and NEXTFILE.
#include "lang/exec_routines.h"

namespace elq::lang {

namespace {

// -1, 0 or 1 as a is below, equal to or above b. Texts compare by byte value.
int Order(const Variable& a, const Variable& b) {
    if (a.Type == VarType::kString) {
        const int order = a.StringValue.compare(b.StringValue);
        return (order > 0) - (order < 0);
    }
    return (a.NumberValue > b.NumberValue) - (a.NumberValue < b.NumberValue);
}

}  // namespace

bool CompareOperands(const VariableTable& vars, const Instruction& ins) {
    const int order =
        Order(vars[OperandValueSlot(vars, ins, 1)], vars[OperandValueSlot(vars, ins, 2)]);
    switch (ins.Compare) {
        case CompareOp::kNone:
            return false;
        case CompareOp::kEqual:
            return order == 0;
        case CompareOp::kNotEqual:
            return order != 0;
        case CompareOp::kGreater:
            return order > 0;
        case CompareOp::kLess:
            return order < 0;
        case CompareOp::kGreaterEqual:
            return order >= 0;
        case CompareOp::kLessEqual:
            return order <= 0;
    }
    return false;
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
