// The layout rules every level keeps (docs/levels.md, "Layout rules every level keeps"): where
// the lane, the road, the triggers and the finish lie, and the sizes that follow from the number
// of bottles placed. The map reader builds levels by them and the level check holds levels to them.
#pragma once

namespace level_layout {

// Across the track (world x).
constexpr float kLaneMinX = -3.0f;  // the player's x
constexpr float kLaneMaxX = 13.0f;
constexpr float kColumnOffset = 1.54f;  // carried bottles ride this far right of the player
constexpr float kBottleMinX = -3.0f;
constexpr float kBottleMaxX = 15.0f;
constexpr float kAcrossX = 6.0f;  // triggers across the whole lane
constexpr float kAcrossWidth = 20.0f;
constexpr float kAcrossMinX = -4.0f;
constexpr float kAcrossMaxX = 16.0f;
constexpr float kLaneObjectMaxX = 16.0f;
constexpr float kRoadMinX = 17.0f;  // the deposit road, x 17 .. 25
constexpr float kRoadMaxX = 25.0f;
constexpr float kFaucetMaxX = -6.0f;
constexpr float kLeftHandX = -10.0f;
constexpr float kRightHandX = 20.0f;
constexpr float kObstacleWidth = 3.0f;
constexpr float kCustomerWidth = 2.5f;
constexpr float kDepositWidth = 5.0f;

// Up and along the track.
constexpr float kBottleY = 6.82f;
constexpr float kTriggerY = 10.0f;  // triggers span y 4 .. 16
constexpr float kTriggerHeight = 12.0f;
constexpr float kFirstBottleX = 5.0f;
constexpr float kFirstBottleZ = -16.93f;
constexpr float kFirstZ = -10.0f;  // placed objects lie between here and the finish line
constexpr float kLastZ = 445.0f;
constexpr float kFinishLineZ = 445.0f;
constexpr float kLastMarkerZ = 480.0f;
constexpr float kPlayerFinishZ = 498.0f;
constexpr float kStationFasterAhead = 6.0f;
constexpr float kRearmDistance = 95.0f;  // a gate's re-arm marker, unless its stack needs more

// The finish.
constexpr float kTowerX = 5.86f;
constexpr float kTowerY = 5.5f;
constexpr float kTowerZ = 505.0f;
constexpr float kZoneHeight = 4.15f;
constexpr int kMaxZones = 24;  // the zone looks that ship

// The length of a stack of `bottles`, from the player to its front bottle.
constexpr double stackLength(int bottles) { return bottles < 1 ? 0.0 : 3.07 + 4.0 * (bottles - 1); }
// The multiplier zones a level with `bottles` placed (the first one too) needs so that the
// tallest tower still ends in a zone.
constexpr int zonesNeeded(int bottles) { return bottles - 8 + 1 < 1 ? 1 : bottles - 8 + 1; }

} // namespace level_layout
