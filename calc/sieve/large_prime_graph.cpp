#include "calc/sieve/large_prime_graph.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace teilerwerk {
namespace {

constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

// The stop request is looked at after this many vertices or edges, well under a millisecond's work.
constexpr std::uint32_t StepsBetweenLooks = 1 << 16;

bool StopDue(std::uint32_t step, const std::stop_token& stop)
{
    return step % StepsBetweenLooks == StepsBetweenLooks - 1 && stop.stop_requested();
}

}  // namespace

void LargePrimeGraph::Add(std::uint64_t smaller, std::uint64_t larger, std::uint32_t relation)
{
    const std::uint32_t from = Vertex(smaller);
    const std::uint32_t to = Vertex(larger);
    edges_.push_back(Edge{from, to, relation});
    const std::uint32_t fromRoot = Root(from);
    const std::uint32_t toRoot = Root(to);
    if (fromRoot == toRoot) {
        ++cycles_;
    } else {
        parents_[fromRoot] = toRoot;
    }
}

std::uint32_t LargePrimeGraph::Vertex(std::uint64_t prime)
{
    const auto [vertex, added] = vertices_.Insert(prime, static_cast<std::uint32_t>(parents_.size()));
    if (added) {
        parents_.push_back(vertex);
    }
    return vertex;
}

std::uint32_t LargePrimeGraph::Root(std::uint32_t vertex)
{
    while (parents_[vertex] != vertex) {
        parents_[vertex] = parents_[parents_[vertex]];
        vertex = parents_[vertex];
    }
    return vertex;
}

std::optional<std::vector<std::vector<std::uint32_t>>> LargePrimeGraph::Cycles(
    const std::stop_token& stop) const
{
    const std::size_t vertexCount = parents_.size();
    // The edges at each vertex, in one array.
    std::vector<std::uint32_t> firstEdge(vertexCount + 1, 0);
    for (const Edge& edge : edges_) {
        ++firstEdge[edge.from + 1];
        ++firstEdge[edge.to + 1];
    }
    for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
        firstEdge[vertex + 1] += firstEdge[vertex];
    }
    std::vector<std::uint32_t> incident(firstEdge.back());
    std::vector<std::uint32_t> filled(firstEdge.begin(), firstEdge.end() - 1);
    for (std::uint32_t e = 0; e < edges_.size(); ++e) {
        incident[filled[edges_[e].from]++] = e;
        incident[filled[edges_[e].to]++] = e;
    }
    // A spanning forest by breadth-first search: each vertex's edge towards its tree's root.
    std::vector<std::uint32_t> treeEdge(vertexCount, None);
    std::vector<std::uint32_t> depth(vertexCount, None);
    std::vector<bool> inTree(edges_.size(), false);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t start = 0; start < vertexCount; ++start) {
        if (StopDue(start, stop)) {
            return std::nullopt;
        }
        if (depth[start] != None) {
            continue;
        }
        depth[start] = 0;
        queue.assign(1, start);
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const std::uint32_t vertex = queue[next];
            for (std::uint32_t k = firstEdge[vertex]; k < firstEdge[vertex + 1]; ++k) {
                const Edge& edge = edges_[incident[k]];
                const std::uint32_t other = edge.from == vertex ? edge.to : edge.from;
                if (depth[other] == None) {
                    depth[other] = depth[vertex] + 1;
                    treeEdge[other] = incident[k];
                    inTree[incident[k]] = true;
                    queue.push_back(other);
                }
            }
        }
    }
    const auto parentOf = [&](std::uint32_t vertex) {
        const Edge& edge = edges_[treeEdge[vertex]];
        return edge.from == vertex ? edge.to : edge.from;
    };
    // Each edge outside the forest closes a cycle with the paths from its ends to where they meet.
    std::vector<std::vector<std::uint32_t>> cycles;
    for (std::uint32_t e = 0; e < edges_.size(); ++e) {
        if (StopDue(e, stop)) {
            return std::nullopt;
        }
        if (inTree[e]) {
            continue;
        }
        std::vector<std::uint32_t> cycle{edges_[e].relation};
        std::uint32_t a = edges_[e].from;
        std::uint32_t b = edges_[e].to;
        while (a != b) {
            if (depth[a] < depth[b]) {
                std::swap(a, b);
            }
            cycle.push_back(edges_[treeEdge[a]].relation);
            a = parentOf(a);
        }
        cycles.push_back(std::move(cycle));
    }
    return cycles;
}

}  // namespace teilerwerk
