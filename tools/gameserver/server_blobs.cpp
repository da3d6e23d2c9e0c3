// The authorisation endpoint: signs a player's blob-storage string-to-sign with the storage key,
// for the player's own blobs and the shared read-only containers only.
#include "blob_signing.h"
#include "game_server.h"
#include "online/wire_protocol.h"
#include "server_crypto.h"

std::string GameServer::Authorise(GameServer& server, const Call& call) {
  auto denied = [](std::string_view why) { return std::string(Wire::kCredentialsError) + std::string(why); };
  if (call.Param(Wire::kKeyAuthService) != Wire::kAuthServiceBlob) return denied("service");
  auto caller = server.Caller(call);
  if (!caller) return denied("token");
  std::string text = call.Param(Wire::kKeyAuthStringToSign);
  auto resource = BlobSigning::ParseStringToSign(text, server.options_.storage_account);
  if (!resource) return denied("request");
  BlobSigning::Owner owner{caller->user, caller->display,
                           server.store_.Scalar("SELECT public_name FROM accounts WHERE id = ?", {caller->id})};
  if (!BlobSigning::Allowed(*resource, owner)) return denied("forbidden");
  auto key = ServerCrypto::Base64Decode(server.options_.storage_key);
  if (!key) return std::string(Wire::kFailure) + "storage key";
  return std::string(Wire::kSignaturePrefix) + ServerCrypto::HmacSha256Base64(*key, text);
}
