/*
 * Fixes the numeric values of the game's statuses and destroy rules.
 */
#pragma once

enum class GameStatus { BeforeStart = 0, InGame = 1, Ending = 2 };

enum class DestroyType { AllNeighborsWithSameColor = 0, AllSameColor = 1 };
