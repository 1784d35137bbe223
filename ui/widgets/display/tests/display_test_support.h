#pragma once

// What the window tests share: the resource archive the build made, opened into a
// fresh resource object, and the toolkit's assertions reported as test failures.

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/string.h>

#include "ui/widgets/resource_archive.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {
namespace display_test_support {

inline wxString BuiltArchivePath() { return wxString::FromUTF8(QB_TEST_RES_ZIP); }

// A frame to parent the loaded windows, and the built archive opened into a resource
// object of the test's own: the handlers a test adds and switches stay with it, and the
// next test of the program starts with the toolkit's standard ones only.
class ArchiveWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousResources_ = wxXmlResourceEx::Set(new wxXmlResourceEx);
        const wxString error = OpenResourceArchive(BuiltArchivePath());
        ASSERT_TRUE(error.empty()) << error;
        frame_ = new wxFrame(nullptr, wxID_ANY, wxS("test"), wxDefaultPosition, wxSize(600, 400));
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        CloseResourceArchive();
        delete wxXmlResourceEx::Set(previousResources_);
    }

    static wxXmlResourceEx& Resources() { return *wxXmlResourceEx::Get(); }

    wxFrame* frame_ = nullptr;

private:
    wxXmlResourceEx* previousResources_ = nullptr;
};

}  // namespace display_test_support
}  // namespace qb
