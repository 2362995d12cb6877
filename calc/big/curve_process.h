#pragma once

#include "calc/big/curve_level.h"
#include "calc/big/gmp_ecm_curve.h"

#include <gmpxx.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace teilerwerk {

// What a curve process has to say.
struct CurveEvent {
    enum class Kind {
        // A curve found nothing, or only the number itself.
        Nothing,
        // A curve found a factor, which may be the number itself.
        Factor,
        LibraryError,
        OutOfMemory,
        // The process ran every curve it was given.
        Finished,
        // The process ended without a word: killed, or a crash.
        Died,
    };
    Kind kind;
    mpz_class factor;
};

// The curves first, first + step, ... below end of one level on n, in a process of its own forked
// from this one, which ends it at once where asked: a step of GMP-ECM takes up to seconds on long
// numbers and looks at no stop request, its batch first stage not at all, and a process also takes
// all its memory with it. It dies with the thread that started it.
class CurveProcess {
public:
    // Throws CalculationFault where no process can be started.
    CurveProcess(const mpz_class& n, const CurveLevel& level, const CurveSettings& settings,
        std::uint64_t first, std::uint64_t step, std::uint64_t end);
    // Kills the process where it still runs.
    ~CurveProcess();
    CurveProcess(const CurveProcess&) = delete;
    CurveProcess& operator=(const CurveProcess&) = delete;

    // The descriptor to wait on for what the process writes.
    int Pipe() const { return pipe_; }
    bool Ended() const { return ended_; }

    // What the process has said since the last call, without waiting; Finished or Died last, once
    // it has ended.
    std::vector<CurveEvent> Read();

private:
    void Drain(std::vector<CurveEvent>& events);
    bool HasExited();

    pid_t pid_ = -1;
    int pipe_ = -1;
    std::string pending_;
    bool finished_ = false;
    bool ended_ = false;
};

}  // namespace teilerwerk
