#pragma once

// Headless Chromium for the tests of exported pages: it opens a local page, lets the
// page's scripts run (virtual time, so timers and picture loads finish without waiting
// in real time) and gives back the page's DOM as it then is, or a picture of the page.
// It reaches nothing but the files it is given: the proxy is a port nobody listens on,
// the background services are off, and its profile, home and caches live in a scratch
// folder that the caller owns.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qb::browser_test {

inline constexpr const char* kChromium = "chromium";

inline bool ChromiumInstalled() {
    return std::system((std::string("command -v ") + kChromium + " >/dev/null 2>&1").c_str()) == 0;
}

// The text quoted for the shell.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class HeadlessChromium {
  public:
    // How long the page's scripts may run, in virtual milliseconds.
    static constexpr int kVirtualTimeBudgetMs = 5000;
    // The longest a run may take in real time before it is ended.
    static constexpr int kTimeoutSeconds = 30;

    explicit HeadlessChromium(std::filesystem::path scratch) : scratch_(std::move(scratch)) {
        std::filesystem::create_directories(scratch_ / "home");
    }

    // The page's DOM once its scripts have run, and a picture of its window of the given
    // size at that moment; an empty DOM when Chromium failed (Error says why).
    std::string Open(const std::filesystem::path& page, const std::filesystem::path& picture,
                     int width, int height) {
        const std::filesystem::path out = scratch_ / "dom.html";
        const bool ran = Run(
            {"--dump-dom", "--screenshot=" + picture.string(),
             "--window-size=" + std::to_string(width) + "," + std::to_string(height), Url(page)},
            out);
        return ran ? ReadText(out) : std::string();
    }
    // What went wrong in the last run: its exit status and what it wrote to its error stream.
    const std::string& Error() const { return error_; }

  private:
    static std::string Url(const std::filesystem::path& page) {
        return "file://" + std::filesystem::absolute(page).string();
    }

    bool Run(const std::vector<std::string>& arguments, const std::filesystem::path& out) {
        const std::filesystem::path home = scratch_ / "home";
        const std::filesystem::path err = scratch_ / "chromium.err";
        std::string command = "env HOME=" + Quoted(home.string()) +
                              " XDG_CONFIG_HOME=" + Quoted((home / "config").string()) +
                              " XDG_CACHE_HOME=" + Quoted((home / "cache").string()) + " timeout " +
                              std::to_string(kTimeoutSeconds) + " " + kChromium;
        std::vector<std::string> all = {
            "--headless", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
            "--user-data-dir=" + (scratch_ / "profile").string(),
            // No network: every request would go through a proxy that refuses it.
            "--proxy-server=127.0.0.1:9", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions",
            "--disable-default-apps", "--metrics-recording-only", "--hide-scrollbars",
            "--virtual-time-budget=" + std::to_string(kVirtualTimeBudgetMs)};
        // Chromium's sandbox refuses to start as root (a container's test run).
        if (::geteuid() == 0) all.push_back("--no-sandbox");
        all.insert(all.end(), arguments.begin(), arguments.end());
        for (const std::string& argument : all) command += " " + Quoted(argument);
        command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        if (status == 0) return true;
        error_ = "chromium ended with status " + std::to_string(status) + ":\n" + ReadText(err);
        return false;
    }

    std::filesystem::path scratch_;
    std::string error_;
};

}  // namespace qb::browser_test
