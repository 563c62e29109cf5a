// replaced by the layer's first sources
