#include "online/game_icon_log.h"

#include "platform/texture.h"
#include "util/file_manager.h"

std::shared_ptr<platform::Texture2D> Game_IconLog::icon_sheet;

Game_IconLog::Game_IconLog(std::shared_ptr<FileManager> storage, std::string name, bool binary_mode)
    : Common::Log(*storage, std::move(name), binary_mode), storage_(std::move(storage)) {}
