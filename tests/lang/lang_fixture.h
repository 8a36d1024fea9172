// A chain store, a fake host and an interpreter, with helpers to compile and run program text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chains/chain_store.h"
#include "fake_host.h"
#include "lang/compiler/variables.h"
#include "lang/compiler/words.h"
#include "lang/interpreter/interpreter.h"

namespace elq::test {

// Joins lines with CR LF, as the editor keeps them.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

class LangTest : public ::testing::Test {
  protected:
    LangTest() { host.interpreter = &interpreter; }

    lang::CompileResult Compile(const std::vector<std::string>& main) {
        lang::SectionTexts texts;
        texts[0] = Lines(main);
        return interpreter.CompileProgram(texts);
    }

    // Compiles and runs a Main section; fails the test when it does not compile.
    void Run(const std::vector<std::string>& main) {
        const lang::CompileResult result = Compile(main);
        ASSERT_TRUE(result.ok()) << result.status.message();
        interpreter.Run();
    }

    // The console's lines after the running line and before the finished line.
    std::vector<std::string> Output() const {
        std::vector<std::string> lines;
        const std::string& text = console().Text();
        bool inside = false;
        for (const lang::LineSpan& span : lang::SplitLines(text)) {
            const std::string line = text.substr(span.offset, span.length);
            if (line == lang::kRunningLine) {
                inside = true;
            } else if (line == lang::kFinishedLine) {
                inside = false;
            } else if (inside) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    const lang::Console& console() const { return interpreter.GetConsole(); }
    const lang::VariableTable& vars() const { return interpreter.Program().vars; }
    // The value of the first variable of that name.
    int32_t Number(const std::string& name) const { return vars()[Slot(name)].NumberValue; }
    std::string String(const std::string& name) const { return vars()[Slot(name)].StringValue; }
    int32_t Slot(const std::string& name) const {
        for (int32_t slot = 1; slot <= vars().Count(); ++slot) {
            if (lang::EqualsNoCase(vars()[slot].Name, name)) return slot;
        }
        ADD_FAILURE() << "no variable " << name;
        return 1;
    }

    ChainStore store;
    FakeHost host;
    lang::Interpreter interpreter{store, host};
};

}  // namespace elq::test
