// The program started with its Test menu (the "t" switch), with a scripted dialog runner
// that answers the choosers and records the messages of the test tools.
#pragma once

#include <memory>

#include "app/gui/tests/window_road.h"
#include "ui/drawview/dialog_runner.h"

namespace qb::gui_test {

class TestMenuFixture : public WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start({wxS("-t")}), nullptr);
        runner_ = std::make_shared<ktScriptedDialogRunner>();
        previous_ = ktDialogRunner::Install(runner_);
    }
    void TearDown() override {
        ktDialogRunner::Install(previous_);
        WindowRoadFixture::TearDown();
    }
    std::shared_ptr<ktScriptedDialogRunner> runner_;
    std::shared_ptr<ktDialogRunner> previous_;
};

}  // namespace qb::gui_test
