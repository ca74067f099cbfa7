#pragma once

#include <cstddef>
#include <vector>

// A two-dimensional table indexed by row and column, stored row by row.
template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int rows, int columns, const T& fill = T{})
        : rows_(rows > 0 ? rows : 0),
          columns_(columns > 0 ? columns : 0),
          cells_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), fill) {}

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Unchecked: ask IsInRange (Extensions) first when the indices come from outside.
    T& At(int row, int column) { return cells_[Index(row, column)]; }
    const T& At(int row, int column) const { return cells_[Index(row, column)]; }

private:
    size_t Index(int row, int column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    }

    int rows_ = 0;
    int columns_ = 0;
    std::vector<T> cells_;
};
