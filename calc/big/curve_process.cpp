#include "calc/big/curve_process.h"

#include "calc/calculation_fault.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace teilerwerk {
namespace {

// The process's lines: a curve found nothing, a factor and its digits, GMP-ECM's error, the memory
// ran out, and every curve is done.
constexpr char NothingLine = '-';
constexpr char FactorLine = 'f';
constexpr char ErrorLine = 'e';
constexpr char MemoryLine = 'm';
constexpr char FinishedLine = '.';

// In the child: where its lines go, for the memory functions, which take no argument.
int ChildPipe = -1;

void WriteAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            _exit(EXIT_FAILURE);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// GMP has no way back from a failed allocation but to end the process: with a word to the parent.
[[noreturn]] void OutOfMemory()
{
    constexpr std::array<char, 2> line{MemoryLine, '\n'};
    WriteAll(ChildPipe, std::string_view(line.data(), line.size()));
    _exit(EXIT_FAILURE);
}

void* Allocate(std::size_t size)
{
    void* block = std::malloc(size);
    if (block == nullptr) {
        OutOfMemory();
    }
    return block;
}

void* Reallocate(void* block, std::size_t, std::size_t size)
{
    void* moved = std::realloc(block, size);
    if (moved == nullptr) {
        OutOfMemory();
    }
    return moved;
}

void Free(void* block, std::size_t) { std::free(block); }

// A stream for GMP-ECM's messages that keeps nothing: nothing of the calculation's reaches the
// program's output.
std::FILE* Discarding()
{
    cookie_io_functions_t functions{};
    functions.write = [](void*, const char*, std::size_t size) { return static_cast<ssize_t>(size); };
    return fopencookie(nullptr, "w", functions);
}

[[noreturn]] void RunCurves(const mpz_class& n, const CurveLevel& level, const CurveSettings& settings,
    std::uint64_t first, std::uint64_t step, std::uint64_t end)
{
    mp_set_memory_functions(Allocate, Reallocate, Free);
    try {
        std::FILE* messages = Discarding();
        if (messages == nullptr) {
            OutOfMemory();
        }
        CurveRunner runner(n, level, settings, messages);
        for (std::uint64_t curve = first; curve < end; curve += step) {
            const CurveResult result = runner.Run(curve);
            switch (result.end) {
            case CurveResult::End::Nothing:
                WriteAll(ChildPipe, std::string{NothingLine, '\n'});
                break;
            case CurveResult::End::Factor:
                WriteAll(ChildPipe, FactorLine + result.factor.get_str() + '\n');
                break;
            case CurveResult::End::Error:
                WriteAll(ChildPipe, std::string{ErrorLine, '\n'});
                _exit(EXIT_FAILURE);
            }
        }
        WriteAll(ChildPipe, std::string{FinishedLine, '\n'});
    } catch (...) {
        // The child's only exception is std::bad_alloc.
        OutOfMemory();
    }
    _exit(EXIT_SUCCESS);
}

}  // namespace

CurveProcess::CurveProcess(const mpz_class& n, const CurveLevel& level, const CurveSettings& settings,
    std::uint64_t first, std::uint64_t step, std::uint64_t end)
{
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw CalculationFault(Fault::CurveProcess);
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        close(ends[0]);
        ChildPipe = ends[1];
        // Should the thread that started it end without ending it, it ends too.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(EXIT_FAILURE);
        }
        RunCurves(n, level, settings, first, step, end);
    }
    close(ends[1]);
    pipe_ = ends[0];
    if (pid_ < 0) {
        close(pipe_);
        throw CalculationFault(Fault::CurveProcess);
    }
    fcntl(pipe_, F_SETFL, O_NONBLOCK);
}

CurveProcess::~CurveProcess()
{
    if (!ended_) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) { }
    }
    close(pipe_);
}

std::vector<CurveEvent> CurveProcess::Read()
{
    std::vector<CurveEvent> events;
    if (ended_) {
        return events;
    }
    // Whatever a process that has exited wrote is in the pipe by then.
    const bool exited = HasExited();
    Drain(events);
    if (exited) {
        ended_ = true;
        if (!finished_
            && (events.empty() || events.back().kind == CurveEvent::Kind::Nothing
                || events.back().kind == CurveEvent::Kind::Factor)) {
            events.push_back({CurveEvent::Kind::Died, {}});
        }
    }
    return events;
}

void CurveProcess::Drain(std::vector<CurveEvent>& events)
{
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = read(pipe_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        pending_.append(buffer.data(), static_cast<std::size_t>(got));
    }
    std::size_t start = 0;
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
        const std::string_view line(pending_.data() + start, end - start);
        start = end + 1;
        switch (line.empty() ? '\0' : line.front()) {
        case NothingLine:
            events.push_back({CurveEvent::Kind::Nothing, {}});
            break;
        case FactorLine:
            events.push_back({CurveEvent::Kind::Factor, mpz_class(std::string(line.substr(1)))});
            break;
        case ErrorLine:
            events.push_back({CurveEvent::Kind::LibraryError, {}});
            break;
        case MemoryLine:
            events.push_back({CurveEvent::Kind::OutOfMemory, {}});
            break;
        case FinishedLine:
            finished_ = true;
            events.push_back({CurveEvent::Kind::Finished, {}});
            break;
        default:
            events.push_back({CurveEvent::Kind::Died, {}});
            break;
        }
    }
    pending_.erase(0, start);
}

bool CurveProcess::HasExited()
{
    for (;;) {
        const pid_t waited = waitpid(pid_, nullptr, WNOHANG);
        if (waited < 0 && errno == EINTR) {
            continue;
        }
        // Where another part of the program reaps children, the process is gone all the same.
        return waited == pid_ || (waited < 0 && errno == ECHILD);
    }
}

}  // namespace teilerwerk
