#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calc/calc_run.h"
#include "calc/record_builder.h"
#include "forms/calculate.h"
#include "forms/main_form.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"

namespace veltor::test {

// A main window as it comes up, driven the way a user drives it.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override { FormCreate(form, prompter, {"1.0.0.0", "01.02.26"}, 1920, 1080); }

    static int IndexOf(const ComboBox& box, const std::string& text) {
        const auto it = std::find(box.items.begin(), box.items.end(), text);
        return it == box.items.end() ? -1 : static_cast<int>(it - box.items.begin());
    }
    void Type(CalculationType type) { ASSERT_TRUE(SelectItem(form, prompter, "ComboBox_CalculationType", type)); }
    void Pick(const char* combo, const std::string& text) {
        ComboBox* box = nullptr;
        form.ForEachControl([&](std::string_view n, auto& c) {
            if constexpr (std::is_same_v<std::decay_t<decltype(c)>, ComboBox>)
                if (n == combo) box = &c;
        });
        ASSERT_NE(box, nullptr) << combo;
        const int index = IndexOf(*box, text);
        ASSERT_GE(index, 0) << combo << ": no item " << text;
        ASSERT_TRUE(SelectItem(form, prompter, combo, index)) << combo << " " << text;
    }
    void PickIndex(const char* combo, int index) { ASSERT_TRUE(SelectItem(form, prompter, combo, index)) << combo; }
    // Device, modification and, when given, the DN.
    void Configure(const std::string& device, const std::string& modification) {
        Pick("ComboBox_DeviceType", device);
        Pick("ComboBox_DeviceModification", modification);
    }

    // The record the calculation builds from the request the window reads (gas dialogs answered from
    // the prompter's queue).
    DeviceInfo RecordFromWindow() {
        CalculationRequest req = ReadRequest(form);
        EXPECT_TRUE(AskGasData(form, prompter, req));
        CalculationResult out;
        CalcContext ctx;
        PrompterMessageSink sink(prompter);
        CalcRun run{req, ctx, sink, out};
        BuildDeviceRecord(run, true);
        return out.Device;
    }

    MainForm form;
    ScriptedPrompter prompter;
};

}  // namespace veltor::test
