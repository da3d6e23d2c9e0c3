#pragma once
// The party a recording was fought with, put in the game's place while the battle scene plays the
// recording again: heroes, classes and a party of their own, built from the recording's own public
// record (levels, bonuses, classes, equipment, costumes, rules, order), with the perks it fought
// with and its rank. The game's own heroes, classes, party and rank are put aside untouched and
// handed back when the replay ends, so a replay plays the recording whatever party the game has.
class PublicData;

namespace RecordedParty {

// Puts the game's heroes, classes and party aside and makes new ones from `record`. False, with
// nothing changed, when the record names no hero or the game has no party.
bool Put(const PublicData& record);
// Hands the game's own back; nothing happens when nothing was put aside.
void Restore();
// A recorded party stands in the game's place.
bool Active();

}  // namespace RecordedParty
