#pragma once
// The settings asset handed to every service at each scene load. The field
// initialisers are the defaults; each scene's builder picks its asset.
#include <memory>
#include <string>
#include <vector>

#include "core/base/dialog_button_desc.h"

class DialogContainer;
class OverlayContainer;
namespace template_ {
class SoundContainer;
}

struct GameSetting {
    int FrameRate = 60;
    std::shared_ptr<DialogContainer> ResidentialDialogAsset;
    std::vector<ButtonDesc> DefaultButtonDescList;
    std::shared_ptr<OverlayContainer> ResidentialOverlayAsset;
    std::vector<std::string> KeepAliveOverlayObjects;
    std::vector<std::shared_ptr<template_::SoundContainer>> ResidentialSoundAssetList;
    // The fields below belong to the asset's format; nothing reads them.
    std::vector<std::string> HistoryClearSceneNameList;
    std::string BaseUrlAtNoLogin = "https://storage.example.com/washday/";
    std::string EditorPlatformName = "editor";
    std::string EditorPlatformNameForMac = "editor_mac";
    std::string SavedFolder = "Cache";
    std::string SavedExtension = ".bin";
    int MaxActiveAssetLoaderCount = 64;
    float WwwRequestTimeout = 30.0f;
    int MaxThreadCount = 8;
    std::string DomainKey = "washday-domain-key";
    int RequestTimeOut = 10;
    int UniWebResponseBufferSize = 4194304;
};
