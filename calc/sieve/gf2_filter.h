#pragma once

#include "calc/sieve/gf2_solver.h"
#include "calc/sieve/packed_columns.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace teilerwerk {

// The part of a matrix that its dependencies need: the columns kept, packed, with the rows that
// are empty without the others left out, and each kept column's index in the matrix.
struct FilteredMatrix {
    PackedColumns matrix;
    std::vector<std::uint32_t> originalColumns;
};

// Columns kept beyond the rows: block Lanczos finds up to 64 dependencies where there are more.
inline constexpr std::uint32_t SurplusColumns = 96;

// Leaves out the columns that hold a row's only 1, which no dependency can contain, until there are
// none, and the heaviest columns beyond the rows' count plus SurplusColumns, which the dependencies
// that remain do not need; numbers the HeavyRows heaviest rows first. None where the stop request
// came first.
std::optional<FilteredMatrix> FilterMatrix(const SparseMatrix& matrix, const std::stop_token& stop);

// How many columns the matrix lacks for SurplusColumns beyond the rows it uses, once the columns that
// hold a row's only 1 are left out: 0 where it has enough for FilterMatrix's dependencies. None where
// the stop request came first.
std::optional<std::uint32_t> MissingColumns(const SparseMatrix& matrix, const std::stop_token& stop);

}  // namespace teilerwerk
