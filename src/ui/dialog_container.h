#pragma once
// A collection of dialog templates: each builds a tree whose root carries a
// GeneralDialog (or a subclass), registered under that class.
#include "ui/class_template.h"

class DialogContainer : public TemplateContainer {};
