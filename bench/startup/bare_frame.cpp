// The baseline of the start-up probe: a bare toolkit frame with a panel, started and timed
// the same way as the program (QB_STARTUP_PROBE): it prints the time from its start to its
// first painted frame, then closes.

#include <chrono>
#include <cstdio>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

namespace {

const auto kStart = std::chrono::steady_clock::now();

class BareFrameApp : public wxApp {
public:
    bool OnInit() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxS("Bare frame"), wxDefaultPosition, wxSize(1024, 768));
        new wxPanel(frame_);
        frame_->Show();
        Bind(wxEVT_IDLE, &BareFrameApp::OnFirstIdle, this);
        return true;
    }

private:
    void OnFirstIdle(wxIdleEvent& event) {
        event.Skip();
        Unbind(wxEVT_IDLE, &BareFrameApp::OnFirstIdle, this);
        frame_->Update();
        closer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const auto elapsed = std::chrono::steady_clock::now() - kStart;
            std::printf("first painted frame after %.1f ms\n",
                        std::chrono::duration<double, std::milli>(elapsed).count());
            frame_->Close(true);
        });
        closer_.StartOnce(1);
    }

    wxFrame* frame_ = nullptr;
    wxTimer closer_;
};

}  // namespace

wxIMPLEMENT_APP(BareFrameApp);
