/*
 * Builds whole-file reading, writing and joining on top of the virtual operations that a back end
 * supplies. Content is gathered in memory or streamed part by part, and the whole-file writes and
 * merge both end in ReplaceFile, which fills a temporary file and renames it over the target.
 * Reads go through OpenStreamRead, so a missing file surfaces as that call's exception.
 */
#include "util/file_manager.h"

#include "util/ibinarizable.h"
#include "util/memory_stream.h"

using Common::BinaryReader;
using Common::BinaryWriter;
using Common::MemoryStream;
using Common::Stream;

bool FileManager::IsRootName(const std::string& name) { return name.empty() || name == kCurrentFolderName; }

BinaryReader FileManager::OpenStreamBinaryRead(const std::string& name) { return BinaryReader(OpenStreamRead(name)); }

BinaryReader FileManager::OpenStreamBinaryReadMemory(const std::string& name) {
  std::vector<uint8_t> bytes = getBytes(name);
  return BinaryReader(std::make_unique<MemoryStream>(std::move(bytes)));
}

std::unique_ptr<Stream> FileManager::OpenStreamWrite(const std::string& name) {
  return OpenStreamWrite(name, Common::FileMode::Create);
}

BinaryWriter FileManager::OpenStreamBinaryWrite(const std::string& name) { return BinaryWriter(OpenStreamWrite(name)); }

std::vector<std::string> FileManager::GetFiles() { return GetFiles("", kMatchAll); }

void FileManager::RenameFile(const std::string& from, const std::string& to) { RenameFile(from, to, false); }

void FileManager::DeleteAll() {
  // The names may be bare or full platform paths, depending on the back end; each back end's
  // DeleteDirectory accepts the form its own GetDirs returns.
  for (const std::string& folder : GetDirs(kMatchAll)) DeleteDirectory(folder);
  for (const std::string& file : GetFiles()) DeleteFile(file);
}

std::vector<uint8_t> FileManager::getBytes(const std::string& name) {
  std::unique_ptr<Stream> file = OpenStreamRead(name);
  MemoryStream copy(static_cast<size_t>(file->Length()));
  file->CopyTo(copy);
  return copy.Release();
}

void FileManager::ReplaceFile(const std::string& name, const std::function<void(Stream&)>& fill) {
  const std::string temporary = name + kTemporarySuffix;
  try {
    // The stream is local to the try block, so it is closed before the rename, and on an exception
    // before the handler deletes the temporary file.
    std::unique_ptr<Stream> file = OpenStreamWrite(temporary);
    fill(*file);
    // The bytes must be on the device before the rename; otherwise a power loss could leave the
    // new name on incomplete content.
    file->Sync();
  } catch (...) {
    DeleteFile(temporary);
    throw;
  }
  RenameFile(temporary, name, true);
}

void FileManager::writeToFile(const std::string& name, const IBinarizable& object) {
  MemoryStream memory(kMemoryStreamCapacity);
  BinaryWriter writer(memory);
  // The object is serialised before a file is opened, so an exception from binary_write leaves the
  // storage untouched.
  object.binary_write(writer);
  ReplaceFile(name, [&](Stream& file) { file.Write(memory.data(), static_cast<size_t>(memory.Length())); });
}

void FileManager::writeTextToFile(const std::string& name, const std::string& text) {
  ReplaceFile(name, [&](Stream& file) { file.Write(text.data(), text.size()); });
}

void FileManager::readFromFile(const std::string& name, IBinarizable& object) {
  MemoryStream memory(kMemoryStreamCapacity);
  OpenStreamRead(name)->CopyTo(memory);
  // Copying leaves the position at the end of the memory stream, where the reader would find
  // nothing.
  memory.SetPosition(0);
  BinaryReader reader(memory);
  object.binary_read(reader);
}

std::string FileManager::PartName(const std::string& parts, int number) {
  return parts + ".part" + std::to_string(number);
}

bool FileManager::merge(const std::string& parts, const std::string& target, bool delete_parts) {
  // Without this test the loop below would join nothing and replace the target with an empty file.
  if (!FileExists(PartName(parts, 0))) return false;
  ReplaceFile(target, [&](Stream& joined) {
    for (int n = 0; FileExists(PartName(parts, n)); ++n) OpenStreamRead(PartName(parts, n))->CopyTo(joined);
  });
  // Parts are deleted only after the target is in place, so a failed join keeps them for another
  // attempt.
  if (delete_parts) {
    for (int n = 0; FileExists(PartName(parts, n)); ++n) DeleteFile(PartName(parts, n));
  }
  return true;
}
