/*
 * Supplies the arithmetic and geometry that the drawing and input code pass around by value. The
 * types own no resources, and most of their operations are constexpr and inline; the heavier
 * colour and matrix work is defined in math_types.cpp. Equality is memberwise throughout, so float
 * types compare exactly, without a tolerance.
 */
#pragma once
// Plain value types of the drawing layer: points, vectors, rectangles, colours and 4 x 4 matrices.
// Matrices use row vectors (v' = v * M), so A * B applies A first, then B.
#include <cstdint>

namespace platform {

struct Point {
  int X = 0;
  int Y = 0;
  constexpr Point() = default;
  constexpr Point(int x, int y) : X(x), Y(y) {}
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Vector2 {
  float X = 0;
  float Y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : X(x), Y(y) {}
  // Explicit, so a lone float never turns into a vector by accident; Vector2(3) sets both
  // components to 3.
  constexpr explicit Vector2(float v) : X(v), Y(v) {}
  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  float Length() const;
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.X + b.X, a.Y + b.Y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.X - b.X, a.Y - b.Y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.X * s, a.Y * s}; }
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.X * b.X, a.Y * b.Y}; }
  // There is no check for zero: as IEEE floats, a zero s gives infinities or NaN.
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.X / s, a.Y / s}; }
  friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float X = 0;
  float Y = 0;
  float Z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.X * s, a.Y * s, a.Z * s}; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.X / s, a.Y / s, a.Z / s}; }
  friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

// Covers X up to but not including X + Width, and likewise in y. With X = 10 and Width = 5 the
// columns are 10 to 14 and Right() is 15, so rectangles laid side by side share no pixel.
struct Rectangle {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  constexpr Rectangle() = default;
  constexpr Rectangle(int x, int y, int w, int h) : X(x), Y(y), Width(w), Height(h) {}
  constexpr int Left() const { return X; }
  constexpr int Top() const { return Y; }
  constexpr int Right() const { return X + Width; }
  constexpr int Bottom() const { return Y + Height; }
  // True only for the all-zero rectangle. One with no size at (5, 5) is not empty by this test, so
  // check Width and Height where the area matters.
  constexpr bool IsEmpty() const { return Width == 0 && Height == 0 && X == 0 && Y == 0; }
  constexpr Point Location() const { return {X, Y}; }
  // Integer division truncates: X = 10 and Width = 5 give 12.
  constexpr Point Center() const { return {X + Width / 2, Y + Height / 2}; }
  constexpr bool Contains(int x, int y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
  constexpr bool Contains(Point p) const { return Contains(p.X, p.Y); }
  // Compares as floats without rounding first, so 14.5 lies inside a rectangle with X = 10 and
  // Width = 5, and 15.0 does not.
  bool Contains(Vector2 v) const { return v.X >= X && v.X < X + Width && v.Y >= Y && v.Y < Y + Height; }
  constexpr bool Intersects(const Rectangle& o) const {
    // Strict comparisons, so rectangles that merely touch do not intersect: one ending at 15 and
    // another starting at 15 give false.
    return o.X < Right() && X < o.Right() && o.Y < Bottom() && Y < o.Bottom();
  }
  friend constexpr bool operator==(const Rectangle&, const Rectangle&) = default;
};

// An 8-bit RGBA colour. Drawing treats colours as premultiplied by alpha, like the textures
// the content manager loads; use FromNonPremultiplied for straight-alpha values.
struct Color {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t A = 0;
  // The default colour is all zeros, the same as Transparent(), not opaque black.
  constexpr Color() = default;
  // Alpha defaults to opaque. The components are stored as given, with no multiplication by alpha.
  constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : R(r), G(g), B(b), A(a) {}
  // Components from 0 to 1, clamped.
  static Color FromFloats(float r, float g, float b, float a = 1.0f);
  // Takes straight components from 0 to 255 and scales red, green and blue by a.
  static Color FromNonPremultiplied(int r, int g, int b, int a);
  // Bits 0-7 red, 8-15 green, 16-23 blue, 24-31 alpha.
  constexpr uint32_t PackedValue() const {
    // Each byte is widened to uint32_t before shifting; otherwise it would be promoted to a signed
    // int, and 255 << 24 does not fit one. CornflowerBlue, (100, 149, 237, 255), packs to
    // 0xFFED9564.
    return uint32_t(R) | (uint32_t(G) << 8) | (uint32_t(B) << 16) | (uint32_t(A) << 24);
  }
  // The inverse of PackedValue: each cast keeps only the low 8 bits of the shifted value.
  static constexpr Color FromPacked(uint32_t v) {
    return Color(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
  }
  // Every component scaled, as for fading a premultiplied colour.
  friend Color operator*(Color c, float s);
  friend constexpr bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {255, 255, 255, 255}; }
  static constexpr Color Black() { return {0, 0, 0, 255}; }
  // Zero in every component, because a premultiplied colour with no alpha adds no colour either.
  static constexpr Color Transparent() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {255, 0, 0, 255}; }
  // Half-strength green; Lime is the one with the full 255.
  static constexpr Color Green() { return {0, 128, 0, 255}; }
  static constexpr Color Lime() { return {0, 255, 0, 255}; }
  static constexpr Color Blue() { return {0, 0, 255, 255}; }
  static constexpr Color Yellow() { return {255, 255, 0, 255}; }
  static constexpr Color Gray() { return {128, 128, 128, 255}; }
  static constexpr Color CornflowerBlue() { return {100, 149, 237, 255}; }
  static constexpr Color DarkSlateBlue() { return {72, 61, 139, 255}; }
};

// A default Matrix is the identity, and the Create functions build on that, so changing the
// initialiser would break them.
struct Matrix {
  // Row-major: M[row * 4 + column]; row 3 holds the translation.
  float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix Identity() { return {}; }
  static Matrix CreateTranslation(float x, float y, float z);
  static Matrix CreateScale(float x, float y, float z);
  static Matrix CreateScale(float s) { return CreateScale(s, s, s); }
  static Matrix CreateRotationZ(float radians);
  static Matrix CreateOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                            float zFar);
  // Inverse of a matrix; a singular matrix gives all zeros.
  static Matrix Invert(const Matrix& m);
  // Not commutative: scale * translation scales a point first and then moves it by the full
  // offset, while the reverse order scales the offset too.
  friend Matrix operator*(const Matrix& a, const Matrix& b);
  friend bool operator==(const Matrix&, const Matrix&) = default;
};

// For 2D points; uses the x and y parts of the matrix and its translation row.
Vector2 Transform(Vector2 v, const Matrix& m);

}  // namespace platform
