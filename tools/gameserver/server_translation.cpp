// The community translation's texts: players suggest them on the translation site; the game asks
// for the current text of a key in a beta language after the player comes back from the site.
#include <openssl/evp.h>

#include <string>

#include "game_server.h"
#include "server_crypto.h"
#include "server_store.h"

namespace ServerTranslation {

std::string Md5Base64(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  return ServerCrypto::Base64Encode(std::string_view(reinterpret_cast<const char*>(digest), size));
}

}  // namespace ServerTranslation

std::string GameServer::Translation(GameServer& server, const Call& call) {
  const std::string language = call.Param(Wire::kKeyTranslationLanguage);
  const std::string key = call.Param(Wire::kKeyTranslationKey);
  if (language.empty() || key.empty() || call.Param(Wire::kKeyTranslationForm) != Wire::kTranslationForm)
    return std::string(Wire::kTranslationRefused);
  const std::string text =
      server.store_.Scalar("SELECT value FROM settings WHERE key = ?", {"translation:" + language + ":" + key});
  if (text.empty()) return std::string(Wire::kTranslationMissing);
  return ServerTranslation::Md5Base64(text) + "\n" + text;
}
