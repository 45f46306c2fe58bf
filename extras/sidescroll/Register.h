/*
 * Declares the call that registers the side-scroll types and methods.
 */
#pragma once

void RegisterSideScrollTypes();
