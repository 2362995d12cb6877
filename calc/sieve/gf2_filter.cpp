#include "calc/sieve/gf2_filter.h"

#include <algorithm>
#include <cstddef>

namespace teilerwerk {
namespace {

// The columns still kept and, for each row, how many of them hold a 1 there and the XOR of their
// indices, which names the column wherever the count is 1.
class ColumnPruning {
public:
    explicit ColumnPruning(const SparseMatrix& matrix)
        : matrix_(matrix)
        , kept_(matrix.columns.size(), true)
        , keptColumns_(static_cast<std::uint32_t>(matrix.columns.size()))
        , rowWeights_(matrix.rows, 0)
        , rowColumns_(matrix.rows, 0)
    {
        for (std::uint32_t column = 0; column < keptColumns_; ++column) {
            for (const std::uint32_t row : matrix.columns[column]) {
                ++rowWeights_[row];
                rowColumns_[row] ^= column;
            }
        }
        for (std::uint32_t row = 0; row < matrix.rows; ++row) {
            if (rowWeights_[row] == 1) {
                singletonRows_.push_back(row);
            }
        }
    }

    void DropSingletons()
    {
        while (!singletonRows_.empty()) {
            const std::uint32_t row = singletonRows_.back();
            singletonRows_.pop_back();
            if (rowWeights_[row] == 1) {
                Drop(rowColumns_[row]);
            }
        }
    }

    // Drops the heaviest columns beyond the rows in use plus SurplusColumns; false where there were
    // none.
    bool DropExcess()
    {
        const std::uint32_t rowsInUse = RowsInUse();
        if (keptColumns_ <= rowsInUse + SurplusColumns) {
            return false;
        }
        std::vector<std::uint32_t> heaviestFirst = KeptColumns();
        std::stable_sort(
            heaviestFirst.begin(), heaviestFirst.end(), [this](std::uint32_t a, std::uint32_t b) {
                return matrix_.columns[a].size() > matrix_.columns[b].size();
            });
        heaviestFirst.resize(keptColumns_ - rowsInUse - SurplusColumns);
        for (const std::uint32_t column : heaviestFirst) {
            Drop(column);
        }
        return true;
    }

    std::uint32_t MissingColumns() const
    {
        const std::uint32_t wanted = RowsInUse() + SurplusColumns;
        return wanted > keptColumns_ ? wanted - keptColumns_ : 0;
    }

    FilteredMatrix Result() const
    {
        FilteredMatrix filtered;
        const std::vector<std::uint32_t> newRows = NewRowNumbers(filtered.matrix.rows);
        filtered.originalColumns = KeptColumns();
        std::vector<std::uint32_t>& starts = filtered.matrix.starts;
        starts.reserve(filtered.originalColumns.size() + 1);
        for (const std::uint32_t column : filtered.originalColumns) {
            starts.push_back(starts.back() + static_cast<std::uint32_t>(matrix_.columns[column].size()));
        }
        std::vector<std::uint32_t>& entries = filtered.matrix.entries;
        entries.resize(starts.back());
        auto next = entries.begin();
        for (const std::uint32_t column : filtered.originalColumns) {
            for (const bool heavy : {true, false}) {
                for (const std::uint32_t row : matrix_.columns[column]) {
                    if ((newRows[row] < HeavyRows) == heavy) {
                        *next++ = newRows[row];
                    }
                }
            }
        }
        return filtered;
    }

private:
    void Drop(std::uint32_t column)
    {
        kept_[column] = false;
        --keptColumns_;
        for (const std::uint32_t row : matrix_.columns[column]) {
            rowColumns_[row] ^= column;
            if (--rowWeights_[row] == 1) {
                singletonRows_.push_back(row);
            }
        }
    }

    // The rows in use numbered with the heaviest first, up to HeavyRows of them, then the others,
    // each part in the matrix's order, so that the rows of a column keep their order within a part;
    // and their count.
    std::vector<std::uint32_t> NewRowNumbers(std::uint32_t& rowsInUse) const
    {
        std::vector<std::uint32_t> used;
        for (std::uint32_t row = 0; row < matrix_.rows; ++row) {
            if (rowWeights_[row] > 0) {
                used.push_back(row);
            }
        }
        std::vector<std::uint32_t> heaviest = used;
        const std::size_t heavyCount = std::min<std::size_t>(heaviest.size(), HeavyRows);
        std::nth_element(heaviest.begin(), heaviest.begin() + static_cast<std::ptrdiff_t>(heavyCount),
            heaviest.end(), [this](std::uint32_t a, std::uint32_t b) {
                return rowWeights_[a] != rowWeights_[b] ? rowWeights_[a] > rowWeights_[b] : a < b;
            });
        heaviest.resize(heavyCount);
        std::sort(heaviest.begin(), heaviest.end());
        constexpr std::uint32_t Unnumbered = ~std::uint32_t{0};
        std::vector<std::uint32_t> newRows(matrix_.rows, Unnumbered);
        rowsInUse = 0;
        for (const std::uint32_t row : heaviest) {
            newRows[row] = rowsInUse++;
        }
        for (const std::uint32_t row : used) {
            if (newRows[row] == Unnumbered) {
                newRows[row] = rowsInUse++;
            }
        }
        return newRows;
    }

    std::uint32_t RowsInUse() const
    {
        return static_cast<std::uint32_t>(std::count_if(
            rowWeights_.begin(), rowWeights_.end(), [](std::uint32_t weight) { return weight > 0; }));
    }

    std::vector<std::uint32_t> KeptColumns() const
    {
        std::vector<std::uint32_t> columns;
        columns.reserve(keptColumns_);
        for (std::size_t column = 0; column < kept_.size(); ++column) {
            if (kept_[column]) {
                columns.push_back(static_cast<std::uint32_t>(column));
            }
        }
        return columns;
    }

    const SparseMatrix& matrix_;
    std::vector<bool> kept_;
    std::uint32_t keptColumns_;
    std::vector<std::uint32_t> rowWeights_;
    std::vector<std::uint32_t> rowColumns_;
    std::vector<std::uint32_t> singletonRows_;
};

}  // namespace

std::optional<FilteredMatrix> FilterMatrix(const SparseMatrix& matrix, const std::stop_token& stop)
{
    ColumnPruning pruning(matrix);
    do {
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        pruning.DropSingletons();
    } while (pruning.DropExcess());
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    return pruning.Result();
}

std::optional<std::uint32_t> MissingColumns(const SparseMatrix& matrix, const std::stop_token& stop)
{
    ColumnPruning pruning(matrix);
    pruning.DropSingletons();
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    return pruning.MissingColumns();
}

}  // namespace teilerwerk
