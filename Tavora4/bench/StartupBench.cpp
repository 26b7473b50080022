// Start-up of the program against a minimal Qt program that shows one QMainWindow: the
// time from starting the process to the main window's first paint, offscreen, in a user
// folder that one earlier run filled (the second and later starts of a user).
#include "shell/FirstPaintReport.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The environment of a started program: this one's, with the user folders under home,
// offscreen, and the paint report on descriptor 3.
std::vector<std::string> ChildEnvironment(const std::string& home) {
    const std::vector<std::pair<std::string, std::string>> own = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/config"},
        {"XDG_DATA_HOME", home + "/data"},
        {"XDG_STATE_HOME", home + "/state"},
        {"XDG_RUNTIME_DIR", home + "/run"},
        {"QT_QPA_PLATFORM", "offscreen"},
        {CFirstPaintReport::VariableName, "3"},
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (std::none_of(own.begin(), own.end(), [&](const auto& set) { return set.first == name; }))
            environment.push_back(text);
    }
    for (const auto& [name, value] : own)
        environment.push_back(name + '=' + value);
    return environment;
}

// Starts program with the user folders under home and waits for its first paint; the
// seconds it took, or a negative value when no paint came within a minute.
double TimeToFirstPaint(const char* program, const QString& home) {
    const std::vector<std::string> environment = ChildEnvironment(home.toStdString());
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(program), nullptr};
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 3);
        ::execve(program, argv, envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    pollfd wait{pipeFds[0], POLLIN, 0};
    char byte = 0;
    const bool painted = ::poll(&wait, 1, 60'000) == 1 && ::read(pipeFds[0], &byte, 1) == 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(pipeFds[0]);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return painted ? seconds : -1;
}

void StartToFirstPaint(benchmark::State& state, const char* program) {
    QTemporaryDir home;
    QDir().mkpath(home.path() + u"/run"_qs);
    QFile::setPermissions(home.path() + u"/run"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The earlier run whose folders the measured starts find.
    if (TimeToFirstPaint(program, home.path()) < 0) {
        state.SkipWithError("the program showed no window");
        return;
    }
    for (auto _ : state) {
        const double seconds = TimeToFirstPaint(program, home.path());
        if (seconds < 0) {
            state.SkipWithError("the program showed no window");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartTavora4(benchmark::State& state) {
    StartToFirstPaint(state, TAVORA4_PROGRAM);
}

void BM_StartMinimalMainWindow(benchmark::State& state) {
    StartToFirstPaint(state, TAVORA4_MINIMAL_PROGRAM);
}

} // namespace

BENCHMARK(BM_StartTavora4)->Iterations(1)->Repetitions(20)->UseManualTime()
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartMinimalMainWindow)->Iterations(1)->Repetitions(20)->UseManualTime()
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
