#pragma once

// What another program reads from the clipboard this process serves: xclip run against
// the test's display while the toolkit's event loop keeps answering its requests, and
// the pictures it gets parsed as such a program would.

#include <array>
#include <chrono>
#include <cstdio>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

namespace qb::clipboard_test {

// The bytes xclip reads in the target format; empty when it got no answer in the limit.
inline std::string ReadWithXclip(const std::string& target,
                                 std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const std::string command = "xclip -selection clipboard -o -t '" + target + "' 2>/dev/null";
    std::future<std::string> output = std::async(std::launch::async, [command] {
        std::string bytes;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return bytes;
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) bytes.append(buffer.data(), n);
        pclose(pipe);
        return bytes;
    });
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() > deadline) return std::string();
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return output.get();
}

// The formats the clipboard offers, by the names other programs ask for.
inline std::set<std::string> Targets() {
    std::set<std::string> targets;
    std::istringstream lines(ReadWithXclip("TARGETS"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) targets.insert(line);
    return targets;
}

// The SVG picture on the clipboard, kept as <keptAs> in the build folder for review and
// parsed; false when it is no XML document whose root is "svg".
inline bool ReadSvg(const wxString& keptAs, wxXmlDocument& document, std::string& text) {
    text = ReadWithXclip("image/svg+xml");
    wxFileName::Mkdir(wxFileName(keptAs).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    {
        wxFFile kept(keptAs, "wb");
        kept.Write(text.data(), text.size());
    }
    wxStringInputStream stream(wxString::FromUTF8(text));
    return document.Load(stream) && document.GetRoot() != nullptr && document.GetRoot()->GetName() == wxS("svg");
}

}  // namespace qb::clipboard_test
