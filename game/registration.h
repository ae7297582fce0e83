#pragma once
// One registration function per subsystem; each lives in its own folder.
namespace game {

void register_state_types();           // game/state/
void register_audio_types();           // game/audio/
void register_screen_types();          // game/screens/
void register_letter_puzzle_types();   // game/letter_puzzles/
void register_picture_puzzle_types();  // game/picture_puzzles/
void register_character_types();       // game/characters/
void register_grown_up_types();        // game/grown_ups/
void register_hint_types();            // game/hints/
void register_reward_types();          // game/rewards/
void register_tracing_types();         // game/tracing/

}  // namespace game
