#pragma once
// The interface of every persistent object: its fields written and read back in one fixed order.
namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common

class IBinarizable {
 public:
  virtual ~IBinarizable() = default;
  // Appends the object's fields to the writer; writing never changes the object.
  virtual void binary_write(Common::BinaryWriter& writer) const = 0;
  // Reads the same fields in the same order into the object.
  virtual void binary_read(Common::BinaryReader& reader) = 0;

 protected:
  IBinarizable() = default;
  IBinarizable(const IBinarizable&) = default;
  IBinarizable& operator=(const IBinarizable&) = default;
};
