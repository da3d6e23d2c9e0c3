/*
 * Implements the colour conversions and matrix arithmetic behind the value types. The matrix
 * builders start from the identity that a default Matrix holds and overwrite only the cells they
 * need. All of it follows the row-vector convention, which fixes where translations and the signs
 * of a rotation go.
 */
#include "platform/math_types.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

float Vector2::Length() const { return std::sqrt(X * X + Y * Y); }

namespace {
// Clamps before rounding, so the result fits a byte: 0.5 becomes 127.5 and rounds to 128.
uint8_t UnitToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
uint8_t ClampByte(int v) { return uint8_t(std::clamp(v, 0, 255)); }
}  // namespace

Color Color::FromFloats(float r, float g, float b, float a) {
  return Color(UnitToByte(r), UnitToByte(g), UnitToByte(b), UnitToByte(a));
}

// Multiplies by alpha in integers and truncates: 200 at alpha 128 gives 25600 / 255 = 100.
Color Color::FromNonPremultiplied(int r, int g, int b, int a) {
  const int alpha = std::clamp(a, 0, 255);
  return Color(ClampByte(r * alpha / 255), ClampByte(g * alpha / 255), ClampByte(b * alpha / 255),
               uint8_t(alpha));
}

// Alpha is scaled too, which keeps a premultiplied colour premultiplied. Results saturate: 200 * 2
// gives 255, and a negative s gives 0.
Color operator*(Color c, float s) {
  auto scale = [s](uint8_t v) { return ClampByte(int(std::lround(v * s))); };
  return Color(scale(c.R), scale(c.G), scale(c.B), scale(c.A));
}

Matrix Matrix::CreateTranslation(float x, float y, float z) {
  Matrix m;
  m.M[12] = x;
  m.M[13] = y;
  m.M[14] = z;
  return m;
}

Matrix Matrix::CreateScale(float x, float y, float z) {
  Matrix m;
  m.M[0] = x;
  m.M[5] = y;
  m.M[10] = z;
  return m;
}

// Turns (1, 0) by a quarter turn into (0, 1), which looks clockwise where y points down.
Matrix Matrix::CreateRotationZ(float radians) {
  Matrix m;
  const float c = std::cos(radians), s = std::sin(radians);
  m.M[0] = c;
  m.M[1] = s;
  m.M[4] = -s;
  m.M[5] = c;
  return m;
}

// Maps left to -1 and right to 1, bottom to -1 and top to 1, and z from -zNear to -zFar onto 0 to
// 1. With left 0 and right 800, x = 800 gives 800 * 2 / 800 - 1 = 1. Passing bottom 600 and top 0
// puts the origin at the top left. Opposite bounds must differ, or the divisions have a zero
// divisor.
Matrix Matrix::CreateOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                           float zFar) {
  Matrix m;
  m.M[0] = 2.0f / (right - left);
  m.M[5] = 2.0f / (top - bottom);
  m.M[10] = 1.0f / (zNear - zFar);
  m.M[12] = (left + right) / (left - right);
  m.M[13] = (top + bottom) / (bottom - top);
  m.M[14] = zNear / (zNear - zFar);
  return m;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.M[i * 4 + k] * b.M[k * 4 + j];
      r.M[i * 4 + j] = sum;
    }
  return r;
}

Matrix Matrix::Invert(const Matrix& src) {
  // Gauss-Jordan elimination with partial pivoting, in double precision.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = src.M[i * 4 + j];
      // The right half starts as the identity and goes through the same row operations, so it
      // holds the inverse once the left half has become the identity.
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // Even the largest remaining entry is practically zero, so the matrix counts as singular, as
    // CreateScale(1, 1, 0) does.
    if (std::fabs(a[pivot][col]) < 1e-12) {
      Matrix zero;
      std::fill(std::begin(zero.M), std::end(zero.M), 0.0f);
      return zero;
    }
    if (pivot != col)
      for (int j = 0; j < 8; ++j) std::swap(a[col][j], a[pivot][j]);
    // Kept in a variable because the loop overwrites a[col][col] itself; f below is copied for the
    // same reason.
    const double d = a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[col][j];
    }
  }
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.M[i * 4 + j] = float(a[i][j + 4]);
  return r;
}

// Treats v as (X, Y, 0, 1): translation applies, and the z and w results are dropped without a
// perspective divide.
Vector2 Transform(Vector2 v, const Matrix& m) {
  return {v.X * m.M[0] + v.Y * m.M[4] + m.M[12], v.X * m.M[1] + v.Y * m.M[5] + m.M[13]};
}

}  // namespace platform
