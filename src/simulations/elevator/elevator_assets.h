/*
 * Collects every elevator image path as compile-time constants; per-floor pictures sit in arrays
 * of three, where floor n uses index n - 1. loadingOrder names each path once: 5 single images
 * plus 3 from each of the 4 arrays makes 17. A new picture therefore has to be added both as a
 * constant and to that list, with its count raised.
 */
#pragma once

#include <array>

namespace corvane {

// The building's pictures, named once: the registry loads them in this order and the scene
// cuts its layers from them. Per-floor arrays start at floor 1.
struct ElevatorAssets {
    static constexpr const char* wall = "assets/images/elevator/duvarv4.png";
    static constexpr const char* cabin = "assets/images/elevator/kabinv4.png";
    static constexpr const char* building = "assets/images/elevator/binav4.png";
    static constexpr const char* upArrow = "assets/images/elevator/uplights.png";
    static constexpr const char* downArrow = "assets/images/elevator/downlight.png";
    // The left and right halves of a floor's door share the same index in leftDoors and
    // rightDoors.
    static constexpr std::array<const char*, 3> leftDoors{
        "assets/images/elevator/kapi1sol.png", "assets/images/elevator/kapi2sol.png",
        "assets/images/elevator/kapi3sol.png"};
    static constexpr std::array<const char*, 3> rightDoors{
        "assets/images/elevator/kapi1sag.png", "assets/images/elevator/kapi2sag.png",
        "assets/images/elevator/kapi3sag.png"};
    static constexpr std::array<const char*, 3> doorIndicators{
        "assets/images/elevator/1kapislight.png", "assets/images/elevator/2kapislight.png",
        "assets/images/elevator/3kapislight.png"};
    static constexpr std::array<const char*, 3> floorIndicators{
        "assets/images/elevator/1katslight.png", "assets/images/elevator/2katslight.png",
        "assets/images/elevator/3katslight.png"};

    // Its entries are the constants themselves, so a changed path updates here too; the wall and
    // cabin come first and the arrows last.
    static constexpr std::array<const char*, 17> loadingOrder{
        wall,              cabin,             leftDoors[0],      leftDoors[1],       leftDoors[2],
        rightDoors[0],     rightDoors[1],     rightDoors[2],     building,           doorIndicators[0],
        doorIndicators[1], doorIndicators[2], floorIndicators[0], floorIndicators[1], floorIndicators[2],
        upArrow,           downArrow};
};

}  // namespace corvane
