#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Ombrel::Bake {

// What the bake makes, relative to the asset folder (OMBREL_ASSET_DIR in the build tree):
//   sprites/stone_<type>_<tier>.png, sprites/stone_<type>_<tier>_glow.png
//       the stone catalogue's normal and highlight sprites, 128², for <type> attack, defense, vitality,
//       arcane, rune and <tier> 0 (plain) to 4; each type its own colour and shape
//   sprites/dot.png (64²), ring.png, glow.png (128²), plate.png (96², nine-slice borders of 24 px): white,
//       for tinting
//   sprites/still_<boss>.png (288 × 512), sprites/still_arena.png: the backdrop stills
//   the board's effects, white or grey for tinting, distinct in shape: sprites/ring_<kind>_empty.png and
//       ring_<kind>_full.png (128², <kind> physical, arcane, infection; band at 0.36 of the height),
//       chip.png (64²), rot.png, rot_bound.png, frost.png, void.png (128²), shard_0..3.png (32², one world
//       unit at 32 pixels a unit), flash.png (128²), beam.png (128 × 32), thread.png (64 × 16), mote.png
//       (32²), aura.png (128²)
//   the board HUD (hud_sprites.h, which lists each file's size and nine-slice border):
//       sprites/hud_bar_frame.png, hud_bar_fill_boss.png, hud_bar_fill_player.png (64 × 32, sliced),
//       hud_base_panel.png (128², sliced), vessel_<type>_<idle|charging|ready>.png and vessel_fill.png
//       (160²), orb_<standby|physical|mana|resonance|mana_resonance>.png (160²), spark.png (32²),
//       orb_flash.png (256²), cast_<family>.png and cast_<family>_lit.png (128², white) for <family>
//       physical, arcane, infection, frost, void, weaken, drain, drain_rune.png (96²),
//       strike_glow.png (128²), strike_orb.png (96²), strike_streak.png (256 × 32),
//       strike_flash.png (256²), button.png and button_pressed.png (96², sliced), the framed button's
//       frame_cap_left.png and frame_cap_right.png (120 × 160), frame_strip.png (16 × 160) and
//       frame_mid.png (41 × 160), and emblem_<type>.png (128²), each skill path's picture
//   sounds/<cue>.wav: the 32 cue slots in snake_case (stone_moved, move_refused, ..., player_death)
//   music/title.ogg, music/board.ogg, music/ambient.ogg: seamless loops, Ogg Vorbis (the cues stay WAV,
//       which loads at once where a short Vorbis stream would cost a decoder's set-up)
//   clips/boss_<boss>_<kind>.webm (256², 15 frames a second): <kind> loop (4 s), attack (3 s), idle and
//       idle_alt (2 s), recovery (1.5 s), appears and defeated (2.5 s)
//   clips/intro.webm (288 × 512, 4 s): the title's intro
// with <boss> reader, drainer, corrupted, warden, true_form (stages 1 to 5). All sounds are 48 kHz mono,
// the cues 16-bit WAV.

// Paints, synthesises and encodes every asset the game loads into `folder`, on up to `threads` threads,
// and writes "manifest.txt" (one line per file: its path, size and FNV-1a hash) last, so a bake that
// stopped half way has no manifest. Returns the baked files' paths relative to `folder`, sorted.
// With `only` set, bakes just those files (paths as returned), and their manifest.
std::vector<std::string> BakeAll(const std::filesystem::path& folder, int threads,
                                 std::span<const std::string> only = {});

}  // namespace Ombrel::Bake
