#pragma once
// The contract of a resident service: configured from the settings asset at
// every scene load (so set-up must accept being repeated), released at shut-down.
struct GameSetting;

class IGameRegistry {
  public:
    virtual ~IGameRegistry() = default;
    virtual void SetupGameSetting(GameSetting* gameSetting) = 0;
    virtual void Shutdown() = 0;
};
