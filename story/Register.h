// Makes the story engine's types and their designer-callable methods known to content by name.
#pragma once

void RegisterStoryTypes();
