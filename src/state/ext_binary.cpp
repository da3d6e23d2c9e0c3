/*
 * Decodes self-switch keys and pairs them with booleans; the keys are read in a statement of their
 * own because C++ leaves argument evaluation order open and the values follow them in the stream.
 */
#include "state/ext_binary.h"

#include "util/sdictionary.h"

namespace Ext_Binary {

std::vector<SelfSwitchKey> ReadListSWK(Common::BinaryReader& reader) {
  return BinaryExtensions::ReadValueList<SelfSwitchKey>(reader);
}

SDictionary<SelfSwitchKey, bool> ReadDictionarySWKBool(Common::BinaryReader& reader) {
  auto keys = ReadListSWK(reader);
  return BinaryExtensions::ToDictionary<SDictionary<SelfSwitchKey, bool>>(std::move(keys),
                                                                         BinaryExtensions::ReadListBool(reader));
}

}  // namespace Ext_Binary
