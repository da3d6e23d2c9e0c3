#include "online/game_icon_log.h"

#include "util/file_manager.h"

Game_IconLog::Game_IconLog(std::shared_ptr<FileManager> storage, std::string name, bool binary_mode)
    : Common::Log(*storage, std::move(name), binary_mode), storage_(std::move(storage)) {}
