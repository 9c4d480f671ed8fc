# make run · make test · make bench · make assets
BUILD := build
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

.PHONY: run test bench assets deps

deps:
	@bash scripts/install-deps.sh

run: deps
	@$(CONFIGURE) > /dev/null
	cmake --build $(BUILD) --target volukira -j
	./$(BUILD)/volukira

test: deps
	@$(CONFIGURE) -DVOLUKIRA_WERROR=ON > /dev/null
	cmake --build $(BUILD) -j
	cd $(BUILD) && ctest --output-on-failure -j2

bench: deps
	@$(CONFIGURE) > /dev/null
	cmake --build $(BUILD) --target volukira_bench -j
	./$(BUILD)/bench/volukira_bench

assets: deps
	@$(CONFIGURE) > /dev/null
	cmake --build $(BUILD) --target volukira_assetgen -j
	./$(BUILD)/tools/assetgen/volukira_assetgen .
