#pragma once
// The icon sheet of the sample game: 24 x 24 cells, 16 to a row, in two blocks of 16 columns side
// by side, 768 x 1536 in all. Icon i below 1024 sits at (24 (i mod 16), 24 (i / 16)); icon 1024
// and above at (384 + 24 (i mod 16), 24 ((i - 1024) / 16)). Icon 0 stays empty ("no icon").
//
// What is drawn, by first index (rows of 16 unless said otherwise):
//     1 states     death, poison, sleep, stun, silence, confusion, blind, burn, freeze,
//                  attack / defence / speed up, attack / defence / speed down
//    16 symbols    heart, star, moon, sun, lightning, flame, water, leaf, hourglass, alert, key,
//                  chest, bag, scroll, lock (30), book
//    32 goods      coin, coin stack, pouch, crystal shard; the party resources 1 to 6 (36 to 41:
//                  wood, ore, herb, crystal, gem, gold); experience, MP (43), HP, energy, key, tome
//    48 weapons    swords, daggers, axes, spears, bows, staves, hammers
//    64 armour     kite and round shields, helmets, mail, robes, boots, rings, amulets
//    80 items      potions, flasks, herbs, apple, bomb
//    96 gems       cut gems and round jewels
//   112 skills     element orbs with their symbols (112 is also the quest progress mark)
//   160, 168       cloth cap, leather vest
//   234 to 240     language flags (language i of the list uses 240 - i)
//   609, 611       quest progress marks (star, check)
//   989, 990       no element, empty slot
//   1980 to 2007   element and tag orbs (the element e uses 1983 + e)

namespace samplegame {

class Canvas;

Canvas DrawIconSheet();

}  // namespace samplegame
