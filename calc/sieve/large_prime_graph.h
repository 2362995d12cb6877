#pragma once

#include "calc/sieve/flat_index.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace teilerwerk {

// The partial relations as a graph whose vertices are large primes and 1: a relation with one large
// prime joins 1 to it, one with two joins them. The relations around a cycle multiply to a product in
// which every large prime appears an even number of times, so each independent cycle is as good as a
// full relation (Lenstra and Manasse).
class LargePrimeGraph {
public:
    // The relation's edge; smaller is 1 for a relation with one large prime.
    void Add(std::uint64_t smaller, std::uint64_t larger, std::uint32_t relation);

    // The independent cycles so far: edges less vertices plus components.
    std::size_t CycleCount() const { return cycles_; }

    // The relations of a basis of the cycles, one list for each; none where the stop request comes
    // first.
    std::optional<std::vector<std::vector<std::uint32_t>>> Cycles(const std::stop_token& stop) const;

private:
    struct Edge {
        std::uint32_t from;
        std::uint32_t to;
        std::uint32_t relation;
    };

    std::uint32_t Vertex(std::uint64_t prime);
    std::uint32_t Root(std::uint32_t vertex);

    FlatIndex vertices_;
    // The components, as a forest of union-find with halved paths.
    std::vector<std::uint32_t> parents_;
    std::vector<Edge> edges_;
    std::size_t cycles_ = 0;
};

}  // namespace teilerwerk
