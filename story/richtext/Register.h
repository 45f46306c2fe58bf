// Makes the animated rich text's components and their designer-callable methods known to content by name.
#pragma once

void RegisterRichTextTypes();
