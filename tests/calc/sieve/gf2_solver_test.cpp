#include "calc/sieve/gf2_filter.h"
#include "calc/sieve/gf2_solver.h"
#include "tests/calc/sieve/sieve_matrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace teilerwerk {
namespace {

using ColumnSets = std::vector<std::vector<std::uint32_t>>;

// The rows where the columns of set add up to 1.
std::vector<std::uint32_t> SumOfColumns(const SparseMatrix& matrix, const std::vector<std::uint32_t>& set)
{
    std::vector<bool> odd(matrix.rows, false);
    for (const std::uint32_t column : set) {
        for (const std::uint32_t row : matrix.columns.at(column)) {
            odd[row] = !odd[row];
        }
    }
    std::vector<std::uint32_t> rows;
    for (std::uint32_t row = 0; row < matrix.rows; ++row) {
        if (odd[row]) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The rank over GF(2) of the sets, each taken as the vector of its columns.
std::size_t Rank(const ColumnSets& sets, std::size_t columns)
{
    std::vector<std::vector<bool>> basis;
    for (const std::vector<std::uint32_t>& set : sets) {
        std::vector<bool> vector(columns, false);
        for (const std::uint32_t column : set) {
            vector[column] = true;
        }
        for (const std::vector<bool>& pivot : basis) {
            const auto lead = std::find(pivot.begin(), pivot.end(), true) - pivot.begin();
            if (vector[lead]) {
                std::transform(
                    vector.begin(), vector.end(), pivot.begin(), vector.begin(), std::not_equal_to<>());
            }
        }
        if (std::find(vector.begin(), vector.end(), true) != vector.end()) {
            basis.push_back(vector);
        }
    }
    return basis.size();
}

// Each set is sorted, adds up to zero, and none is a sum of others.
void ExpectDependencies(const SparseMatrix& matrix, const ColumnSets& sets)
{
    for (const std::vector<std::uint32_t>& set : sets) {
        EXPECT_TRUE(std::is_sorted(set.begin(), set.end(), std::less_equal<>()));
        EXPECT_EQ(SumOfColumns(matrix, set), std::vector<std::uint32_t>{});
    }
    EXPECT_EQ(Rank(sets, matrix.columns.size()), sets.size());
}

struct SmallCase {
    std::string name;
    SparseMatrix matrix;
    // The dimension of the null space.
    std::size_t nullity;
};

void PrintTo(const SmallCase& small, std::ostream* out) { *out << small.name; }

class NullSpaceTest : public testing::TestWithParam<SmallCase> { };

// Block Lanczos finds nearly 64 dependencies where there are more.
constexpr std::size_t Nearly64 = 60;

TEST_P(NullSpaceTest, FindsEveryDependencyOrNearly64)
{
    const SmallCase& small = GetParam();
    const std::optional<ColumnSets> sets = NullSpace(small.matrix, std::stop_token());
    ASSERT_TRUE(sets.has_value());
    if (small.nullity < Nearly64) {
        EXPECT_EQ(sets->size(), small.nullity);
    } else {
        EXPECT_GE(sets->size(), Nearly64);
        EXPECT_LE(sets->size(), 64U);
    }
    ExpectDependencies(small.matrix, *sets);
}

INSTANTIATE_TEST_SUITE_P(SmallMatrices, NullSpaceTest,
    testing::Values(SmallCase{"NoColumns", {3, {}}, 0},
        SmallCase{"FullColumnRank", {4, {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}}}, 0},
        SmallCase{"OneDependency", {5, {{0, 1}, {1, 2}, {0, 2}, {2, 3, 4}, {0, 3}, {1, 4}}}, 1},
        SmallCase{"EmptyColumn", {2, {{0, 1}, {}, {0}}}, 1},
        SmallCase{"RepeatedColumn", {3, {{0, 2}, {1}, {0, 2}, {0, 2}}}, 2},
        SmallCase{"MoreThan64", {2, std::vector<std::vector<std::uint32_t>>(100, {0, 1})}, 99}),
    [](const testing::TestParamInfo<SmallCase>& info) { return info.param.name; });

TEST(NullSpaceTest, FindsNearly64DependenciesOfASieveMatrix)
{
    const SparseMatrix matrix = SieveMatrix(3000, 3200, 1);
    const std::optional<ColumnSets> sets = NullSpace(matrix, std::stop_token());
    ASSERT_TRUE(sets.has_value());
    EXPECT_GE(sets->size(), Nearly64);
    ExpectDependencies(matrix, *sets);
}

struct MissingCase {
    std::string name;
    SparseMatrix matrix;
    std::uint32_t missing;
};

void PrintTo(const MissingCase& missingCase, std::ostream* out) { *out << missingCase.name; }

class MissingColumnsTest : public testing::TestWithParam<MissingCase> { };

// Only the rows that the columns use count, and a column that alone holds a row counts for nothing.
TEST_P(MissingColumnsTest, CountsWhatTheRowsInUseLack)
{
    EXPECT_EQ(MissingColumns(GetParam().matrix, std::stop_token()), GetParam().missing);
}

std::vector<std::vector<std::uint32_t>> Repeated(std::size_t count, const std::vector<std::uint32_t>& column)
{
    return std::vector<std::vector<std::uint32_t>>(count, column);
}

SparseMatrix WithColumn(SparseMatrix matrix, const std::vector<std::uint32_t>& column)
{
    matrix.columns.push_back(column);
    return matrix;
}

INSTANTIATE_TEST_SUITE_P(Matrices, MissingColumnsTest,
    testing::Values(MissingCase{"Enough", {2, Repeated(SurplusColumns + 2, {0, 1})}, 0},
        MissingCase{"OneShort", {2, Repeated(SurplusColumns + 1, {0, 1})}, 1},
        MissingCase{"UnusedRowsNeedNone", {1000, Repeated(SurplusColumns + 2, {0, 1})}, 0},
        MissingCase{"SingletonsLeftOut", WithColumn({4, Repeated(SurplusColumns + 2, {0, 1})}, {0, 2, 3}), 0},
        MissingCase{"FewColumns", {3, {{0, 1}, {1, 2}, {0, 2}}}, SurplusColumns}),
    [](const testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

// What the sieve relies on to solve its matrix early: where no column is missing, the solver finds
// as many dependencies as with more columns than rows.
TEST(MissingColumnsTest, NoneMissingGivesNearly64Dependencies)
{
    constexpr std::uint32_t Rows = 3000;
    std::uint32_t columns = Rows / 2;
    while (MissingColumns(SieveMatrix(Rows, columns, 1), std::stop_token()) != 0U) {
        columns += 10;
    }
    ASSERT_LT(columns, Rows);
    const SparseMatrix matrix = SieveMatrix(Rows, columns, 1);
    const std::optional<ColumnSets> sets = NullSpace(matrix, std::stop_token());
    ASSERT_TRUE(sets.has_value());
    EXPECT_GE(sets->size(), Nearly64);
    ExpectDependencies(matrix, *sets);
}

TEST(NullSpaceTest, RejectsRowsOutOfOrderOrRange)
{
    EXPECT_THROW(NullSpace({3, {{0, 3}}}, std::stop_token()), std::invalid_argument);
    EXPECT_THROW(NullSpace({3, {{1, 1}}}, std::stop_token()), std::invalid_argument);
}

TEST(NullSpaceTest, StopsBeforeItStarts)
{
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(NullSpace(SieveMatrix(300, 400, 1), stop.get_token()), std::nullopt);
}

TEST(NullSpaceTest, StopsInTheMiddle)
{
    // An eighth into the time the whole takes, the solver is in its iteration; not half, as on a
    // busy machine the second run may take less than half the first's time.
    const SparseMatrix matrix = SieveMatrix(20000, 20200, 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(NullSpace(matrix, std::stop_token()).has_value());
    const auto eighth = (std::chrono::steady_clock::now() - start) / 8;
    std::stop_source stop;
    const std::jthread stopper([&stop, eighth] {
        std::this_thread::sleep_for(eighth);
        stop.request_stop();
    });
    EXPECT_EQ(NullSpace(matrix, stop.get_token()), std::nullopt);
}

}  // namespace
}  // namespace teilerwerk
