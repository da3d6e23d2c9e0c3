/*
 * Storage calls are checked against the fault settings first and then passed to the inner folder
 * storage, so a refused call throws before the folder is touched. Streams opened for writing are
 * wrapped so that their writes draw on one byte budget, which copies also use up. Nothing here
 * gives bytes back: deleting a file or overwriting old data does not raise the budget.
 */
#include "harness/faulty_storage.h"

#include <algorithm>

#include "util/io_errors.h"
#include "util/stream.h"

namespace harness {

namespace {

// A written stream that fails once the storage's space is used up, after writing what still fits.
class LimitedStream : public Common::Stream {
 public:
  LimitedStream(std::unique_ptr<Common::Stream> inner, int64_t& space_left, std::string name)
      : inner_(std::move(inner)), space_left_(space_left), name_(std::move(name)) {}
  bool CanRead() const override { return inner_->CanRead(); }
  bool CanWrite() const override { return inner_->CanWrite(); }
  bool CanSeek() const override { return inner_->CanSeek(); }
  int64_t Length() const override { return inner_->Length(); }
  int64_t Position() const override { return inner_->Position(); }
  void SetPosition(int64_t position) override { inner_->SetPosition(position); }
  size_t Read(void* buffer, size_t count) override { return inner_->Read(buffer, count); }
  // With 10 bytes left, a write of 6 leaves 4; a second write of 6 stores 4 bytes, sets the budget
  // to 0 and throws. A write that fits exactly succeeds.
  void Write(const void* buffer, size_t count) override {
    if (space_left_ >= 0 && static_cast<int64_t>(count) > space_left_) {
      inner_->Write(buffer, static_cast<size_t>(space_left_));
      // Flushed before the throw, so the partial data is passed on even if the caller drops the
      // stream.
      inner_->Flush();
      space_left_ = 0;
      throw Common::IOError("cannot write " + name_ + ": No space left on device");
    }
    inner_->Write(buffer, count);
    if (space_left_ >= 0) space_left_ -= static_cast<int64_t>(count);
  }
  void Flush() override { inner_->Flush(); }
  void Sync() override { inner_->Sync(); }

 private:
  std::unique_ptr<Common::Stream> inner_;
  // A reference to the storage's own counter: open streams share it and see later changes to it,
  // so the storage must outlive them.
  int64_t& space_left_;
  std::string name_;
};

}  // namespace

FaultyStorage::FaultyStorage(const std::string& folder) : inner_(folder, true) {
  save_method_ = SaveMethod::StorageFolder;
}

int64_t FaultyStorage::getAvailableSpace() {
  return space_left >= 0 ? space_left : inner_.getAvailableSpace();
}

// A plain prefix match, not a path match: "save" also blocks "save2/a". An empty prefix would
// block every name.
void FaultyStorage::CheckWritable(const std::string& name) const {
  for (const std::string& prefix : read_only) {
    if (name.starts_with(prefix)) throw Common::IOError("cannot open " + name + ": Permission denied");
  }
}

void FaultyStorage::CheckReadable(const std::string& name) const {
  if (unreadable.contains(name)) throw Common::IOError("cannot open " + name + ": Permission denied");
}

std::unique_ptr<Common::Stream> FaultyStorage::Limited(std::unique_ptr<Common::Stream> stream, const std::string& name) {
  return std::make_unique<LimitedStream>(std::move(stream), space_left, name);
}

void FaultyStorage::RenameFile(const std::string& from, const std::string& to, bool overwrite) {
  CheckWritable(from);
  CheckWritable(to);
  inner_.RenameFile(from, to, overwrite);
}

void FaultyStorage::CopyFile(const std::string& from, const std::string& to) {
  CheckReadable(from);
  CheckWritable(to);
  // A negative budget means no limit and must stay untouched by the subtraction below.
  if (space_left >= 0) {
    const int64_t size = inner_.GetFileSize(from);
    if (size > space_left) {
      // What fits is written, as a real copy onto a full disk does.
      Limited(inner_.CreateFile(to), to)->Write(inner_.getBytes(from).data(), static_cast<size_t>(size));
    }
    // Reached only when the whole file fits, since the short write above throws. The inner copy
    // bypasses the limited stream, so its bytes are charged here.
    space_left -= size;
  }
  inner_.CopyFile(from, to);
}

std::unique_ptr<Common::Stream> FaultyStorage::CreateFile(const std::string& name) {
  CheckWritable(name);
  return Limited(inner_.CreateFile(name), name);
}

void FaultyStorage::CreateDirectory(const std::string& name) {
  CheckWritable(name);
  inner_.CreateDirectory(name);
}

void FaultyStorage::DeleteDirectory(const std::string& name) {
  CheckWritable(name);
  inner_.DeleteDirectory(name);
}

void FaultyStorage::DeleteFile(const std::string& name) {
  // A missing file is ignored even under a read-only prefix, so this test comes first.
  if (!inner_.FileExists(name)) return;
  for (const std::string& prefix : read_only) {
    if (name.starts_with(prefix)) throw Common::IOError("cannot delete " + name + ": Permission denied");
  }
  inner_.DeleteFile(name);
}

std::unique_ptr<Common::Stream> FaultyStorage::OpenStreamWrite(const std::string& name, Common::FileMode mode) {
  CheckWritable(name);
  return Limited(inner_.OpenStreamWrite(name, mode), name);
}

std::unique_ptr<Common::Stream> FaultyStorage::OpenStreamRead(const std::string& name) {
  CheckReadable(name);
  return inner_.OpenStreamRead(name);
}

}  // namespace harness
