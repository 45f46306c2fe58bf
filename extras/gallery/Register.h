#pragma once

// The shooting gallery's types and designer-callable methods.
void RegisterGalleryTypes();
