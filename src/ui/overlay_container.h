#pragma once
// A collection of overlay templates: each builds a tree whose root carries an
// OverlayObject subclass, registered under that class.
#include "ui/class_template.h"

class OverlayContainer : public TemplateContainer {};
