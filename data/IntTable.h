// SPDX-License-Identifier: MIT
#pragma once
// A rectangular table of ints, indexed [row, column] from 0. Cells start at 0.
// The numeric table files are read into this shape (see MyUtilities::ParseFile).
#include <cassert>
#include <cstddef>
#include <vector>

class IntTable {
 public:
  IntTable() = default;
  IntTable(int rows, int cols)
      : rows_(rows < 0 ? 0 : rows),
        cols_(cols < 0 ? 0 : cols),
        cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), 0) {}

  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Indices must lie inside the table (asserted).
  int& at(int r, int c) {
    assert(r >= 0 && r < rows_ && c >= 0 && c < cols_);
    return cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c)];
  }
  int at(int r, int c) const {
    assert(r >= 0 && r < rows_ && c >= 0 && c < cols_);
    return cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c)];
  }

  // Appends rows of zeros until the table has `rows` rows (never removes any).
  void GrowTo(int rows) {
    if (rows <= rows_) return;
    rows_ = rows;
    cells_.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), 0);
  }

  friend bool operator==(const IntTable&, const IntTable&) = default;

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<int> cells_;
};
